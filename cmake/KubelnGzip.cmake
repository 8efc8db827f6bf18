# kubeln_gzip(<source> <output>): compresses <source> (relative to the
# current source folder) into <output> in the current build folder at build
# time. gzip -n leaves out the name and time stamp, so the same text always
# gives the same bytes.
function(kubeln_gzip source output)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${output})
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9nc ${CMAKE_CURRENT_SOURCE_DIR}/${source} > ${compressed}
                     DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${source}
                     VERBATIM)
  string(MAKE_C_IDENTIFIER "gzip_${output}" target)
  add_custom_target(${target} ALL DEPENDS ${compressed})
endfunction()

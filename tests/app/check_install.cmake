# Installs the build into a fresh prefix and checks that the program, its
# desktop entry, icons, AppStream metadata and manual page land where
# desktops, software centres and man look for them.
# Run with -DBUILD_DIR=<build folder> -DPREFIX=<empty folder to install into>.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(path bin/kubeln share/applications/kubeln.desktop
             share/icons/hicolor/64x64/apps/kubeln.png share/icons/hicolor/scalable/apps/kubeln.svg
             share/metainfo/org.kubeln.kubeln.metainfo.xml share/man/man1/kubeln.1.gz)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

file(READ ${PREFIX}/share/icons/hicolor/64x64/apps/kubeln.png png LIMIT 24 HEX)
# PNG signature, then the IHDR chunk with width 64 and height 64.
if(NOT png MATCHES "^89504e470d0a1a0a0000000d49484452")
  message(FATAL_ERROR "the icon is not a PNG file")
endif()
file(READ ${PREFIX}/share/icons/hicolor/64x64/apps/kubeln.png size OFFSET 16 LIMIT 8 HEX)
if(NOT size STREQUAL "0000004000000040")
  message(FATAL_ERROR "the icon is not 64 x 64 pixels: ${size}")
endif()

file(READ ${PREFIX}/share/applications/kubeln.desktop entry)
set(entry "\n${entry}")  # every line, the first too, follows a line break
foreach(line "[Desktop Entry]" "Type=Application" "Name=Kubeln" "Exec=kubeln" "Icon=kubeln")
  string(FIND "${entry}" "\n${line}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "desktop entry lacks: ${line}")
  endif()
endforeach()
string(FIND "${entry}" "\nCategories=Education;Math;\n" found)
if(found EQUAL -1)
  message(FATAL_ERROR "desktop entry lacks its categories")
endif()

file(READ ${PREFIX}/share/icons/hicolor/scalable/apps/kubeln.svg svg)
if(NOT svg MATCHES "^<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\"")
  message(FATAL_ERROR "the scalable icon is not a 64 x 64 SVG picture")
endif()

# The manual page is gzip data (magic 1f 8b) that man can read.
file(READ ${PREFIX}/share/man/man1/kubeln.1.gz magic LIMIT 2 HEX)
if(NOT magic STREQUAL "1f8b")
  message(FATAL_ERROR "the manual page is not compressed with gzip")
endif()

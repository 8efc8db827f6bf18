# Puts the site together: the page's files and the module, and the service
# worker with the list of files it keeps for offline use.
# -DSOURCE_DIR=<web/site> -DMODULE_DIR=<folder of kubeln_web.js> -DSITE_DIR=<out>
# -DICON_DIR=<the program's icons> -DNODE=<node> -DPAGE_PARTS=<kubeln_page_parts.js>
#
# The site has a version, named after the contents of all its files. Every
# file but the page itself is asked for under a name that carries it
# ("kubeln.js?v=<version>"): a page asks only for the files of its own
# version, which no cache, the browser's or the service worker's, can answer
# with another version's, whatever dates and caching headers the host sends.

set(page_files index.html kubeln.css kubeln.js page_view.js plot_access.js manifest.webmanifest)
set(module_files kubeln_web.js kubeln_web.wasm)
# The desktop program's icon, also the page's, in the sizes an installed app
# takes.
set(icons kubeln.svg=icon.svg kubeln.png=icon.png kubeln-192.png=icon-192.png
          kubeln-512.png=icon-512.png)
# The files that name others.
set(naming_files index.html kubeln.js manifest.webmanifest)

file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR})
foreach(name IN LISTS page_files)
  file(COPY ${SOURCE_DIR}/${name} DESTINATION ${SITE_DIR})
endforeach()
foreach(name IN LISTS module_files)
  file(COPY ${MODULE_DIR}/${name} DESTINATION ${SITE_DIR})
endforeach()

# The menu bar and the control groups, from the window's table: in the page
# itself, so that the menus show and answer before the module runs.
file(READ ${SITE_DIR}/index.html page)
foreach(pair IN ITEMS MENU_BAR=menus WINDOW_TABLE=table)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 place)
  list(GET pair 1 part)
  execute_process(COMMAND ${NODE} ${PAGE_PARTS} ${part} OUTPUT_VARIABLE text
                  COMMAND_ERROR_IS_FATAL ANY)
  set(place "<!--@KUBELN_${place}@-->\n")
  string(FIND "${page}" "${place}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "index.html has no ${place}")
  endif()
  string(REPLACE "${place}" "${text}" page "${page}")
endforeach()
file(WRITE ${SITE_DIR}/index.html "${page}")
set(icon_files "")
foreach(pair IN LISTS icons)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 from)
  list(GET pair 1 to)
  file(COPY_FILE ${ICON_DIR}/${from} ${SITE_DIR}/${to})
  list(APPEND icon_files ${to})
endforeach()
set(site_files ${page_files} ${icon_files} ${module_files})

set(contents "")
foreach(name IN LISTS site_files)
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND contents "${name}=${hash}\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)

# Each name as the page, its script and its manifest write it: "kubeln.css"
# in an attribute or the manifest, './page_view.js' in a script.
set(versioned ${site_files})
list(REMOVE_ITEM versioned index.html)
foreach(naming IN LISTS naming_files)
  file(READ ${SITE_DIR}/${naming} text)
  foreach(name IN LISTS versioned)
    string(REPLACE "\"${name}\"" "\"${name}?v=${version}\"" text "${text}")
    string(REPLACE "'./${name}'" "'./${name}?v=${version}'" text "${text}")
  endforeach()
  file(WRITE ${SITE_DIR}/${naming} "${text}")
endforeach()

# The version and its files, each with the SHA-256 of its bytes ('./' is
# the page), for the service worker, which checks every file it fetches
# against them: in version.json, which a load asks the host for, and in the
# worker itself for its own version.
file(SHA256 ${SITE_DIR}/index.html hash)
set(listed "[\n  [\"./\", \"${hash}\"]")
foreach(name IN LISTS versioned)
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND listed ",\n  [\"./${name}?v=${version}\", \"${hash}\"]")
endforeach()
string(APPEND listed "\n]")
file(WRITE ${SITE_DIR}/version.json "{\"version\": \"${version}\", \"files\": ${listed}}\n")
set(KUBELN_SITE_VERSION ${version})
set(KUBELN_SITE_FILES "${listed}")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)

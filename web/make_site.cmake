# Puts the site together: the page's files and the module, and the service
# worker with the list of files it keeps for offline use. Its cache is named
# after the files' contents, so every new build replaces the old cache.
# -DSOURCE_DIR=<web/site> -DMODULE_DIR=<folder of kubeln_web.js> -DSITE_DIR=<out>
# -DICON_DIR=<the program's icons>

set(page_files index.html kubeln.css kubeln.js page_view.js plot_access.js manifest.webmanifest)
set(module_files kubeln_web.js kubeln_web.wasm)

file(REMOVE_RECURSE ${SITE_DIR})
file(MAKE_DIRECTORY ${SITE_DIR})
set(contents "")
foreach(name IN LISTS page_files)
  file(COPY ${SOURCE_DIR}/${name} DESTINATION ${SITE_DIR})
endforeach()
foreach(name IN LISTS module_files)
  file(COPY ${MODULE_DIR}/${name} DESTINATION ${SITE_DIR})
endforeach()
# The desktop program's icon, also the page's.
file(COPY_FILE ${ICON_DIR}/kubeln.svg ${SITE_DIR}/icon.svg)
file(COPY_FILE ${ICON_DIR}/kubeln.png ${SITE_DIR}/icon.png)
list(APPEND page_files icon.svg icon.png)
foreach(name IN LISTS page_files module_files)
  file(SHA256 ${SITE_DIR}/${name} hash)
  string(APPEND contents "${name}=${hash}\n")
endforeach()
string(SHA256 version "${contents}")
string(SUBSTRING ${version} 0 16 version)

set(KUBELN_CACHE_NAME "kubeln-${version}")
set(listed "'./'")
foreach(name IN LISTS page_files module_files)
  string(APPEND listed ", './${name}'")
endforeach()
set(KUBELN_SITE_FILES "${listed}")
configure_file(${SOURCE_DIR}/sw.js.in ${SITE_DIR}/sw.js @ONLY)

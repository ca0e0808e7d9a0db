# Writes a GResource manifest of every file in the built interface and compiles it to C source.
# Run as: cmake -DDIST=<ui/dist> -DOUT=<file.c> -DXML=<file.xml> -DCOMPILER=<glib-compile-resources> -P embed_ui.cmake
if(NOT EXISTS "${DIST}/index.html")
  message(FATAL_ERROR "The interface is not built (${DIST}/index.html missing): run 'make ui' first.")
endif()
file(GLOB_RECURSE files RELATIVE "${DIST}" "${DIST}/*")
list(SORT files)
set(xml "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gresources>\n  <gresource prefix=\"/com/ombrel/app/ui\">\n")
foreach(f IN LISTS files)
  string(APPEND xml "    <file>${f}</file>\n")
endforeach()
string(APPEND xml "  </gresource>\n</gresources>\n")
file(WRITE "${XML}" "${xml}")
execute_process(
  COMMAND "${COMPILER}" --generate-source --target=${OUT} --sourcedir=${DIST} --c-name=ombrel_ui "${XML}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "glib-compile-resources failed")
endif()

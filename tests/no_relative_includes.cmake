# Fails when a source names an #include by a relative path that climbs out
# of its folder ("../"): such a path steps around the include roots that
# keep each layer from seeing the layers above it. Run by CTest with
# -DSOURCE_DIR=...
cmake_minimum_required(VERSION 3.25)
set(found "")
foreach(dir src tests bench fuzz tools)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]*\\.\\./")
    foreach(line ${lines})
      file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
      string(APPEND found "  ${shown}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that climb out of their folder (name the file from its layer's root):\n${found}")
endif()
message(STATUS "no include climbs out of its folder")

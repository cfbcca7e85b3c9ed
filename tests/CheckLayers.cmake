# Run by the test "layers" (cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake):
# fails when a file under src/<folder> or tests/<folder> includes a folder of
# a higher layer, or of another folder of its own layer, and when a library
# of src/CMakeLists.txt links one that is not below it.
#
# The layers, bottom first; the folders of one entry sit side by side and
# never include each other. A folder that does not exist yet is no error.
set(layers
    "platform"
    "i18n pascal"
    "documents"
    "compile search output recovery"
    "debug"
    "app")

set(rank 0)
set(folders "")
foreach(entry IN LISTS layers)
  string(REPLACE " " ";" entryFolders "${entry}")
  foreach(folder IN LISTS entryFolders)
    set(rank_${folder} ${rank})
    list(APPEND folders ${folder})
  endforeach()
  math(EXPR rank "${rank} + 1")
endforeach()

# The layer folders that `file` includes, through the shared files of
# tests/support as well (those belong to the layers they include). An include
# counts however it is written: "folder/x.h", <folder/x.h>, or with a path
# that climbs or names the source tree ("../folder/x.h", "../../src/folder/x.h").
function(included_folders file out)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  set(found "")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^((\\.\\.?/)+)" "" path "${path}")
    string(REGEX REPLACE "^(src|tests)/" "" path "${path}")
    if(NOT path MATCHES "^([A-Za-z0-9_]+)/(.+)$")
      continue()
    endif()
    set(folder "${CMAKE_MATCH_1}")
    set(rest "${CMAKE_MATCH_2}")
    if(folder STREQUAL "support")
      included_folders("${SOURCE_DIR}/tests/support/${rest}" throughSupport)
      list(APPEND found ${throughSupport})
    elseif(DEFINED rank_${folder})
      list(APPEND found ${folder})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES found)
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(folder IN LISTS folders)
  foreach(root src tests)
    file(GLOB files "${SOURCE_DIR}/${root}/${folder}/*.h" "${SOURCE_DIR}/${root}/${folder}/*.cpp")
    foreach(file IN LISTS files)
      included_folders("${file}" includes)
      foreach(included IN LISTS includes)
        if(NOT included STREQUAL folder AND NOT rank_${included} LESS rank_${folder})
          file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
          string(APPEND faults "  ${shown} includes ${included}/, which is not below ${folder}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

file(STRINGS "${SOURCE_DIR}/src/CMakeLists.txt" libraries REGEX "^qf_subsystem\\(")
foreach(line IN LISTS libraries)
  string(REGEX REPLACE "^qf_subsystem\\(([^)]*)\\).*" "\\1" arguments "${line}")
  string(REGEX REPLACE "[ \t]+" ";" arguments "${arguments}")
  list(POP_FRONT arguments library)
  if(NOT DEFINED rank_${library})
    string(APPEND faults "  src/CMakeLists.txt: ${library} has no place in the layers of tests/CheckLayers.cmake\n")
    continue()
  endif()
  foreach(linked IN LISTS arguments)
    if(linked MATCHES "^qf_(.*)$")
      set(below ${CMAKE_MATCH_1})
      if(NOT DEFINED rank_${below} OR NOT rank_${below} LESS rank_${library})
        string(APPEND faults "  src/CMakeLists.txt: qf_${library} links ${linked}, which is not below it\n")
      endif()
    endif()
  endforeach()
endforeach()

list(JOIN layers " < " order)
if(faults)
  message(FATAL_ERROR "The layers (${order}) are broken:\n${faults}")
endif()
message(STATUS "Layers kept: ${order}")

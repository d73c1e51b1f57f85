# The layers: every library target, the folder under src/ it is made of, and the targets it
# uses. Dependencies point down only (charset <- core, charset <- framework, core and
# framework <- reader; the framework uses no core target). A target exposes exactly
# its own folder as an include root ("core/catalogue/loader.h"), so it sees the headers of the
# targets it links and no others; tests/layers checks every pair against this table.
set(MAGVIEW_LAYERS
  # target                folder              uses
  "magview_charset         charset"
  "magview_common          core/common         magview_charset"
  "magview_catalogue       core/catalogue      magview_common"
  "magview_body            core/body           magview_catalogue magview_common"
  "magview_search_core     core/search         magview_body magview_catalogue magview_common"
  "magview_stats_core      core/stats          magview_catalogue magview_common"
  "magview_optionsfile     core/options        magview_common"
  "magview_archive_core    core/archive        magview_catalogue magview_common magview_charset"
  "magview_framework_base  framework/base"
  "magview_terminal        framework/terminal  magview_framework_base magview_charset"
  "magview_memory          framework/memory    magview_terminal"
  "magview_terminfo        framework/terminfo  magview_terminal"
  "magview_framework       framework/views     magview_terminal magview_framework_base"
  "magview_articles        reader/articles     magview_search_core magview_framework magview_body magview_catalogue magview_common"
  "magview_browse          reader/browse       magview_articles magview_framework magview_catalogue"
  "magview_search          reader/search       magview_search_core magview_browse magview_framework"
  "magview_stats           reader/stats        magview_stats_core magview_framework"
  "magview_archive         reader/archive      magview_archive_core magview_search magview_stats magview_articles magview_browse magview_framework magview_search_core magview_stats_core magview_catalogue magview_common"
  "magview_app             reader/app          magview_archive magview_browse magview_search magview_stats magview_articles magview_framework magview_catalogue magview_optionsfile magview_common"
)

foreach(_row IN LISTS MAGVIEW_LAYERS)
  string(REGEX REPLACE " +" ";" _fields "${_row}")
  list(POP_FRONT _fields _target _folder)
  set(MAGVIEW_LAYER_FOLDER_${_target} ${_folder})
  set(MAGVIEW_LAYER_USES_${_target} ${_fields})
  list(APPEND MAGVIEW_LAYER_TARGETS ${_target})
endforeach()

# The floors: the framework stands on nothing of core, core on nothing of the framework, and
# neither on the reader. A row that breaks this stops the configure, whatever the layer
# tests would find.
foreach(_target IN LISTS MAGVIEW_LAYER_TARGETS)
  string(REGEX MATCH "^[a-z]+" _floor ${MAGVIEW_LAYER_FOLDER_${_target}})
  set(_seen)
  set(_todo ${MAGVIEW_LAYER_USES_${_target}})
  while(_todo)
    list(POP_FRONT _todo _used)
    if(_used IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_used})
    string(REGEX MATCH "^[a-z]+" _used_floor ${MAGVIEW_LAYER_FOLDER_${_used}})
    if((_floor STREQUAL "framework" AND _used_floor STREQUAL "core")
       OR (_floor STREQUAL "core" AND _used_floor STREQUAL "framework")
       OR (NOT _floor STREQUAL "reader" AND _used_floor STREQUAL "reader"))
      message(FATAL_ERROR "${_target} (${_floor}) reaches ${_used} (${_used_floor}): cmake/layers.cmake")
    endif()
    list(APPEND _todo ${MAGVIEW_LAYER_USES_${_used}})
  endwhile()
endforeach()

# Called by a folder's CMakeLists.txt after add_library: links what the table says the target
# uses and exposes the folder under its own path in a directory of its own in the build tree.
function(magview_layer target)
  if(NOT DEFINED MAGVIEW_LAYER_FOLDER_${target})
    message(FATAL_ERROR "${target} is not in the layer table (cmake/layers.cmake)")
  endif()
  set(_rel ${MAGVIEW_LAYER_FOLDER_${target}})
  if(NOT CMAKE_CURRENT_SOURCE_DIR STREQUAL "${CMAKE_SOURCE_DIR}/src/${_rel}")
    message(FATAL_ERROR "${target} is built in ${CMAKE_CURRENT_SOURCE_DIR}, the table says src/${_rel}")
  endif()
  string(REPLACE "/" "_" _name ${_rel})
  set(_root ${CMAKE_BINARY_DIR}/include/${_name})
  get_filename_component(_parent ${_root}/${_rel} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  if(NOT EXISTS ${_root}/${_rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_rel} SYMBOLIC)
  endif()
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${_root})
    target_link_libraries(${target} INTERFACE magview_flags ${MAGVIEW_LAYER_USES_${target}})
  else()
    target_include_directories(${target} PUBLIC ${_root})
    target_link_libraries(${target} PRIVATE magview_flags PUBLIC ${MAGVIEW_LAYER_USES_${target}})
  endif()
endfunction()

# Include roots per target. Every target compiles against a folder of its own in the build tree,
# include-roots/<target>/, holding one link per source folder it owns, at that folder's usual path
# (include-roots/vesmark_engine/engine -> <source>/engine). Sources keep writing
# #include "engine/core/Log.h"; what a target has no link for is not found, so an include that
# points up (the engine reaching a game header, game/foundation reaching game/core) is a build
# error. Roots are PUBLIC by default and travel along target_link_libraries: a target sees its
# own folder and the folders of what it links, nothing else.

# vesmark_include_root(<target> <folder> [PUBLIC|PRIVATE|INTERFACE])
#   <folder> is relative to the source root: "engine", "game/foundation", "tests".
function(vesmark_include_root target folder)
  set(scope PUBLIC)
  if(ARGC GREATER 2)
    set(scope ${ARGV2})
  endif()
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "include root of ${target}: no folder ${folder} in the source tree")
  endif()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  # A root is rebuilt at every configure, so a link a target no longer owns cannot linger.
  # REMOVE_RECURSE deletes the links themselves, never what they point to.
  get_property(made GLOBAL PROPERTY VESMARK_INCLUDE_ROOT_${target})
  if(NOT made)
    file(REMOVE_RECURSE ${root})
    set_property(GLOBAL PROPERTY VESMARK_INCLUDE_ROOT_${target} TRUE)
  endif()
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vesmark_claim_module_folder(<folder> <target>)
#   Records <folder> as the folder of the module built as <target>, and refuses at configure time a
#   folder that contains another module's folder or lies inside one: its sources and its include
#   root would hold the other module's too.
function(vesmark_claim_module_folder folder target)
  get_property(claimed GLOBAL PROPERTY VESMARK_MODULE_FOLDERS)
  foreach(other IN LISTS claimed)
    string(FIND "${folder}/" "${other}/" inOther)
    string(FIND "${other}/" "${folder}/" holdsOther)
    if(inOther EQUAL 0 OR holdsOther EQUAL 0)
      message(FATAL_ERROR "module folder ${folder} and module folder ${other}: one contains the other; "
                          "a module folder may not contain another module's folder")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY VESMARK_MODULE_FOLDERS ${folder})
  set_property(GLOBAL APPEND PROPERTY VESMARK_MODULE_TARGETS ${target})
endfunction()

# vesmark_module_of(<path> <out-var>)
#   The target of the claimed module folder that holds <path> (a file or folder relative to the
#   source root), or empty when none does.
function(vesmark_module_of path out)
  get_property(folders GLOBAL PROPERTY VESMARK_MODULE_FOLDERS)
  get_property(targets GLOBAL PROPERTY VESMARK_MODULE_TARGETS)
  set(found "")
  foreach(folder target IN ZIP_LISTS folders targets)
    string(FIND "${path}/" "${folder}/" at)
    if(at EQUAL 0)
      set(found ${target})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

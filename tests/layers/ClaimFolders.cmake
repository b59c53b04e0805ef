# Claims FOLDERS (comma-separated) one after another as module folders, as the game's build does.
#   cmake -DFOLDERS=game/core,game/tutorial -DMODULE=<source>/cmake/IncludeRoots.cmake -P ClaimFolders.cmake
include(${MODULE})
string(REPLACE "," ";" folders "${FOLDERS}")
foreach(folder IN LISTS folders)
  string(REPLACE "/" "_" target ${folder})
  vesmark_claim_module_folder(${folder} ${target})
endforeach()
message(STATUS "claimed ${folders}")

# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion: one file per program under completion/, named after it,
# installed where bash-completion looks for a command's completion when it is
# first completed (share/bash-completion/completions/PROGRAM).
set(BREVANTO_COMPLETIONS "")
foreach(program ${BREVANTO_PROGRAMS})
  set(completion ${CMAKE_SOURCE_DIR}/completion/${program})
  if(NOT EXISTS ${completion})
    message(FATAL_ERROR "The program ${program} has no bash completion: completion/${program} is missing")
  endif()
  list(APPEND BREVANTO_COMPLETIONS ${completion})
endforeach()
install(FILES ${BREVANTO_COMPLETIONS} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

# cmake -P CheckLayering.cmake: fails when game code can see a library only platform/ may use.
#   -DTARGETS=kv_state,kv_run,...   the game code's libraries
#   -DINCLUDES_DIR=DIR              DIR/<target>.includes: each target's include folders, one a line
#   -DFORBIDDEN_DIRS=a,b            include folders of those libraries (SDL2, Bullet, OpenAL, ...)
#   -DFORBIDDEN_HEADERS=regex       a header path of those libraries (default: SDL2, epoxy, GL,
#                                   bullet, AL, curl, enet and sodium headers)
#   -DNINJA=path -DBUILD_DIR=dir    where `ninja -t deps` lists every header each object read
#   -DDEPS_FILE=file                a saved deps listing instead of asking ninja (for its own test)
# Two questions: is such a library's folder on a game target's include path, and did any game
# object read one of its headers, through whatever chain of includes and spelling.

cmake_minimum_required(VERSION 3.25)  # today's policies (IN_LIST) in script mode

set(problems "")
string(REPLACE "," ";" TARGETS "${TARGETS}")
string(REPLACE "," ";" FORBIDDEN_DIRS "${FORBIDDEN_DIRS}")
if(NOT FORBIDDEN_HEADERS)
  set(FORBIDDEN_HEADERS "(^|/)(SDL2|epoxy|GL|GLES[0-9]*|bullet|AL|curl|enet|sodium)/|/sodium\\.h$")
endif()

foreach(target IN LISTS TARGETS)
  if(INCLUDES_DIR)
    if(NOT EXISTS ${INCLUDES_DIR}/${target}.includes)
      message(FATAL_ERROR "no include folders of ${target} in ${INCLUDES_DIR}: configure first")
    endif()
    file(STRINGS ${INCLUDES_DIR}/${target}.includes dirs)
    foreach(dir IN LISTS dirs)
      if(dir IN_LIST FORBIDDEN_DIRS)
        string(APPEND problems "${target} has ${dir} on its include path\n")
      endif()
    endforeach()
  endif()
endforeach()

if(DEPS_FILE)
  file(READ ${DEPS_FILE} deps)
else()
  execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t deps OUTPUT_VARIABLE deps RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "ninja -t deps failed in ${BUILD_DIR}")
  endif()
endif()

# The listing is one "object: #deps ..." line per object followed by its headers, indented.
string(REPLACE ";" "\\;" deps "${deps}")
string(REPLACE "\n" ";" lines "${deps}")
set(object "")
set(objects 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*\\.o): #deps")
    set(candidate ${CMAKE_MATCH_1})
    set(object "")
    foreach(target IN LISTS TARGETS)
      if(candidate MATCHES "CMakeFiles/${target}\\.dir/")
        set(object ${candidate})
        math(EXPR objects "${objects} + 1")
      endif()
    endforeach()
  elseif(object AND line MATCHES "^ +(.+)$")
    set(header ${CMAKE_MATCH_1})
    if(header MATCHES "${FORBIDDEN_HEADERS}")
      string(APPEND problems "${object} includes a header of a platform-only library: ${header}\n")
      set(object "")  # one line per object is enough
    endif()
  endif()
endforeach()

if(objects EQUAL 0)
  message(FATAL_ERROR "no object of ${TARGETS} in the dependency listing: build first")
endif()
if(problems)
  message("${problems}")  # as it stands, one line each
  message(FATAL_ERROR "Game code must use platform/ interfaces only (above)")
endif()
message(STATUS "${objects} game-code objects checked; none can include SDL, GL, Bullet, OpenAL, curl, ENet or sodium")

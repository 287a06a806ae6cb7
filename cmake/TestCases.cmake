# Run after a test program is built (cmake -P): lists its cases and writes two ctest files.
#   SHARDS_FILE  the cases in shards of at most SHARD_CASES, one ctest test per shard, each
#                starting the program once ("bill_tests 3/7"): what a whole run runs
#   CASES_FILE   one ctest test per case, named as the case ("Suite.Case"): what a run that picks
#                cases by name runs (the test command's -R)
# Every test carries LABELS, the bound of one case (KOVAL_CASE_SECONDS, which the program's own
# supervisor holds each case to), RESOURCE ("display" or nothing) and a COST of its cases times
# WEIGHT (ctest starts the costliest first: a long shard started last holds up the whole run).
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                WORKING_DIRECTORY "${WORKING_DIRECTORY}"
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result
                TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} could not list its cases (${result}):\n${listing}\n${errors}")
endif()

# gtest lists "Suite." then "  Case", parameterised ones with "  # GetParam() = ..." after them.
set(cases "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  string(REGEX REPLACE " *#.*" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(line MATCHES "^  +(.+)$")
    list(APPEND cases "${suite}${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ ].*\\.)$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(LENGTH cases count)

get_filename_component(program_name "${PROGRAM}" NAME)
set(properties "TIMEOUT" "0" "ENVIRONMENT" "KOVAL_CASE_SECONDS=${CASE_SECONDS}"
    "WORKING_DIRECTORY" "${WORKING_DIRECTORY}" "LABELS" "${LABELS}")
if(RESOURCE)
  list(APPEND properties "RESOURCE_GROUPS" "${RESOURCE}:1")
endif()

function(test_lines out name filter case_count)
  # ctest's own bound is a backstop: the supervisor ends a case at its bound and goes on.
  math(EXPR limit "${CASE_SECONDS} * ${case_count} + 60")
  math(EXPR cost "${WEIGHT} * ${case_count}")
  set(props ${properties})
  list(TRANSFORM props REPLACE "^0$" "${limit}" AT 1)
  list(JOIN props "]==] [==[" joined)
  set(${out} "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n\
set_tests_properties([==[${name}]==] PROPERTIES [==[${joined}]==] COST ${cost})\n"
      PARENT_SCOPE)
endfunction()

set(case_text "")
foreach(name IN LISTS cases)
  test_lines(lines "${name}" "${name}" 1)
  string(APPEND case_text "${lines}")
endforeach()

set(shard_text "")
if(count GREATER 0)
  math(EXPR shard_count "(${count} + ${SHARD_CASES} - 1) / ${SHARD_CASES}")
  # Shards of even size, in the program's order.
  math(EXPR last "${shard_count} - 1")
  foreach(shard RANGE ${last})
    math(EXPR first "${shard} * ${count} / ${shard_count}")
    math(EXPR end "(${shard} + 1) * ${count} / ${shard_count}")
    math(EXPR size "${end} - ${first}")
    list(SUBLIST cases ${first} ${size} members)
    list(JOIN members ":" filter)
    math(EXPR number "${shard} + 1")
    test_lines(lines "${program_name} ${number}/${shard_count}" "${filter}" ${size})
    string(APPEND shard_text "${lines}")
  endforeach()
else()
  # A program that lists no case is a fault of the build, told by a test that fails.
  set(shard_text "add_test([==[${program_name} lists no case]==] false)\n")
endif()

file(WRITE "${SHARDS_FILE}" "${shard_text}")
file(WRITE "${CASES_FILE}" "${case_text}")

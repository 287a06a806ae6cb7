koval_test(oldfin_tests AccessFileTest.cpp OldFinProgramTest.cpp)
target_link_libraries(oldfin_tests PRIVATE koval_oldfin)
add_dependencies(oldfin_tests makeoldfin Gatehouse)
target_compile_definitions(oldfin_tests PRIVATE KOVAL_MAKEOLDFIN="$<TARGET_FILE:makeoldfin>")

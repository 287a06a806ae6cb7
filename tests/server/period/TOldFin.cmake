koval_test(toldfin_tests TOldFinTest.cpp)
target_link_libraries(toldfin_tests PRIVATE koval_oldfin)
target_compile_definitions(toldfin_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(toldfin_tests Billcore mtcall)

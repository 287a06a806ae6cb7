koval_test(showtitle_tests ShowTitleTest.cpp ShowTitleRightsTest.cpp)
target_compile_definitions(showtitle_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(showtitle_tests Billcore Gatehouse mtcall)

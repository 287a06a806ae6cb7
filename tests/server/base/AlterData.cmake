koval_test(alterdata_tests AlterDataTest.cpp AlterDataProjectsTest.cpp)
target_compile_definitions(alterdata_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(alterdata_tests Billcore Gatehouse mtcall)

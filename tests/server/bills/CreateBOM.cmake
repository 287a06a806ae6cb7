koval_test(createbom_tests CreateBOMTest.cpp CreateBOMRowsTest.cpp)
target_compile_definitions(createbom_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(createbom_tests Billcore Gatehouse mtcall)

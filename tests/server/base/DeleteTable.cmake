koval_test(deletetable_tests DefinitionIdsTest.cpp DeleteTableTest.cpp DeleteTableBillDataTest.cpp)
target_compile_definitions(deletetable_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(deletetable_tests Billcore Gatehouse mtcall)

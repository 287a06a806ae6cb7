koval_test(financedb_tests financedb/MakeFinanceDbTest.cpp)
target_link_libraries(financedb_tests PRIVATE koval_financedb)
add_dependencies(financedb_tests makefinancedb Permhall Gatehouse)
target_compile_definitions(financedb_tests PRIVATE
  KOVAL_MAKEFINANCEDB="$<TARGET_FILE:makefinancedb>")

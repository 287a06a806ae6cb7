koval_test(turnvoucher_tests TurnVoucherTest.cpp)
target_link_libraries(turnvoucher_tests PRIVATE koval_financedb)
target_compile_definitions(turnvoucher_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(turnvoucher_tests Billcore Gatehouse mtcall)

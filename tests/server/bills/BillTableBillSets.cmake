koval_test(billtablebillsets_tests
  BillTableCostGridTest.cpp
  BillTableDWPaymentsTest.cpp
  BillTableDWTest.cpp
  BillTableItemCardsTest.cpp
  BillTableMarkWritersTest.cpp
  BillTableRQTest.cpp
)
target_compile_definitions(billtablebillsets_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(billtablebillsets_tests Billcore Gatehouse Quotawatch mtcall)

koval_test(billtable_tests
  BillTableAuditTest.cpp
  BillTableHeadTest.cpp
  BillTableLoadTest.cpp
  BillTableNumbersTest.cpp
  BillTableRefusalsTest.cpp
  BillTableSaveTest.cpp
  BillTableSaveWaitTest.cpp
  BillTableStaleTest.cpp
  BillTableStockCheckTest.cpp
  HeldRightsTest.cpp
)
target_compile_definitions(billtable_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(billtable_tests Billcore Gatehouse Quotawatch mtcall)

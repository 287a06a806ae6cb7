koval_test(monthsettle_tests
  FirstMonthTest.cpp
  MonthSettleTest.cpp
  MonthSettleCostTest.cpp
  MonthSettleProductionTest.cpp
  MonthSettleRepriceTest.cpp
  MonthSettleUncostedTest.cpp
)
target_compile_definitions(monthsettle_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(monthsettle_tests Billcore Gatehouse Quotawatch mtcall)

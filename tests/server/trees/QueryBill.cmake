koval_test(querybill_tests QueryBillTest.cpp)
target_compile_definitions(querybill_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(querybill_tests Billcore Gatehouse mtcall)

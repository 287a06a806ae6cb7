koval_test(accountdetail_tests AccountDetailTest.cpp)
target_compile_definitions(accountdetail_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(accountdetail_tests Billcore Gatehouse mtcall)

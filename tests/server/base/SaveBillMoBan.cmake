koval_test(savebillmoban_tests SaveBillMoBanTest.cpp)
target_compile_definitions(savebillmoban_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(savebillmoban_tests Billcore Gatehouse mtcall)

koval_test(createdd_tests CreateDDTest.cpp CreateDDFulfilmentTest.cpp CreateDDBillSetsTest.cpp)
target_compile_definitions(createdd_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(createdd_tests Billcore Gatehouse Quotawatch mtcall)

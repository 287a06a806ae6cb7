koval_test(customizebill_tests CustomizeBillTest.cpp)
target_compile_definitions(customizebill_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(customizebill_tests Billcore Gatehouse mtcall)

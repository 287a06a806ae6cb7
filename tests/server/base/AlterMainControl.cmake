koval_test(altermaincontrol_tests AlterMainControlTest.cpp)
target_compile_definitions(altermaincontrol_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(altermaincontrol_tests Billcore Gatehouse mtcall)

koval_test(showtable_tests
  ShowTableTest.cpp
  ShowTableChoicesTest.cpp
  ShowTableMnemonicTest.cpp
)
target_compile_definitions(showtable_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(showtable_tests Billcore Gatehouse mtcall)

koval_test(tree_tests
  TreeDeletionTest.cpp
  TreeDetailRowsTest.cpp
  TreeFrameTest.cpp
  TreeLookupsTest.cpp
  TreeNodesTest.cpp
  TreePickersTest.cpp
  TreeRightsTest.cpp
  TreeScalesTest.cpp
  TreeStockTest.cpp
)
target_compile_definitions(tree_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(tree_tests Billcore Gatehouse mtcall)

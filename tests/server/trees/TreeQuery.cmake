koval_test(treequery_tests TreeQueryDefinitionTest.cpp TreeQueryRunTest.cpp
           TreeQueryGeneratedTest.cpp)
target_link_libraries(treequery_tests PRIVATE koval_treequerysend koval_treequerywriter)
target_compile_definitions(treequery_tests PRIVATE KOVAL_MTCALL="$<TARGET_FILE:mtcall>")
add_dependencies(treequery_tests Billcore Gatehouse mtcall)

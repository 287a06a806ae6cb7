koval_test(dbase_tests DbaseTableTest.cpp)
target_link_libraries(dbase_tests PRIVATE koval_dbase)

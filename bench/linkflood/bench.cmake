# Memory of both programs while a client of their local socket asks on and
# never takes its answers.
if(TARGET corvane AND TARGET brevio)
  add_executable(linkflood_bench ${CMAKE_CURRENT_LIST_DIR}/LinkFloodBench.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/BareLocalSocket.cpp ${PROJECT_SOURCE_DIR}/tests/support/BareLocalSocket.h)
  target_include_directories(linkflood_bench PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(linkflood_bench PRIVATE platform Qt6::Core Qt6::Network)
  target_compile_options(linkflood_bench PRIVATE -O2 -Wall)
  set_target_properties(linkflood_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  add_dependencies(linkflood_bench corvane brevio)
  if(TARGET ft817-sim)
    add_dependencies(linkflood_bench ft817-sim)
  endif()
endif()

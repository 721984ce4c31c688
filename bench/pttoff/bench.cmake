# How long a PTT-off waits behind a read the radio leaves unanswered or answers
# late, while the front panel polls it.
if(TARGET corvane_frontpanel)
  add_executable(pttoff_bench ${CMAKE_CURRENT_LIST_DIR}/PttOffBench.cpp)
  target_link_libraries(pttoff_bench PRIVATE corvane_frontpanel Qt6::Network)
  set_target_properties(pttoff_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
  target_compile_options(pttoff_bench PRIVATE -O2)
  if(TARGET ft817-sim)
    add_dependencies(pttoff_bench ft817-sim)
  endif()
endif()

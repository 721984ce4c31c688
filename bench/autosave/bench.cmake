# How long the window's thread stands still for the autosave of a channel's received text, against its length.
if(TARGET brevio_core)
  add_executable(autosave_bench ${CMAKE_CURRENT_LIST_DIR}/AutosaveBench.cpp)
  target_link_libraries(autosave_bench PRIVATE brevio_core Qt6::Core)
  target_compile_options(autosave_bench PRIVATE -O2 -Wall)
  set_target_properties(autosave_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

# An hour of a busy band through the whole engine: does every channel read every over whole.
if(TARGET pskmodem_engine AND TARGET pskchannelsim)
  add_executable(busyband_soak ${CMAKE_CURRENT_LIST_DIR}/BusyBandSoak.cpp)
  target_link_libraries(busyband_soak PRIVATE pskmodem_engine pskchannelsim)
  target_compile_options(busyband_soak PRIVATE -O2 -Wall)
  set_target_properties(busyband_soak PROPERTIES AUTOMOC OFF RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

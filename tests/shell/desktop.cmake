# The real program on a virtual X display: signals, a lost display, a second start, the
# launcher's failures on the screen and a linked settings file. Skipped without Xvfb, openbox,
# xdotool or xev, which setup.sh installs.
set(desktop_cases
    "signal|TERM" "signal|HUP" "signal|INT" "signal-over-question|TERM" "display-lost|"
    "second-start|" "other-folder|" "launch-error|" "read-only-home|" "unreadable-lock|"
    "linked-settings|")
foreach(entry ${desktop_cases})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case)
  list(GET entry 1 argument)
  set(name "desktop.${case}")
  if(argument)
    string(TOLOWER "${argument}" lower)
    set(name "${name}_${lower}")
  endif()
  add_test(NAME ${name}
           COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/desktop_test.sh" "$<TARGET_FILE:brikko>"
                   "${BRIKKO_DAT}" "${CMAKE_BINARY_DIR}/brikko-launcher" ${case} ${argument})
  # Each runs a display server and the whole game: one at a time, counted as two processors,
  # so that they do not starve the suites that measure sound in real time.
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                       RESOURCE_LOCK brikko_display PROCESSORS 2)
endforeach()

# The program as a native Wayland client of weston (installed by setup.sh); skipped only when
# weston cannot start here.
foreach(case headless keyboard)
  add_test(NAME wayland.${case}
           COMMAND bash "${CMAKE_CURRENT_LIST_DIR}/wayland_test.sh" "$<TARGET_FILE:brikko>"
                   "${BRIKKO_DAT}" ${case})
  set_tests_properties(wayland.${case} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                       RESOURCE_LOCK brikko_display PROCESSORS 2)
endforeach()

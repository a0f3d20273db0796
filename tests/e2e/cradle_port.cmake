# Finding the cradle's port: --list-ports, PAGER_PORT, the reason a port is refused.
pager_e2e_test(cradle_port_e2e SOURCES cradle_port_test.cpp PROGRAMS wideedit alphaedit)
pager_link(cradle_port_e2e none link)

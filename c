TRACE0
R 0
status 0;tunknown:0


#pragma once

// The program's run between the run-time start-up and the halt, which the caller's
// TRunTime makes: initialises Application, creates Form1 from its stored form, runs the
// message loop. An error on the way shows the "Application Error" box. The exit code:
// 0, or 1 after such an error.
int RunProgram();

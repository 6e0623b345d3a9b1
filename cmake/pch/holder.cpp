// The holder of a precompiled header: the targets that share the header
// reuse what this file's target precompiles. It does nothing of its own.
int main();

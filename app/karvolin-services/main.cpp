// Placeholder until the service lands: it exits at once so the play script keeps working.
int main() { return 0; }

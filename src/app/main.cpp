// SCAFFOLD: replaced by the host owner.
int main() { return 0; }

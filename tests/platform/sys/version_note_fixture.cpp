// A program that carries a version note and does nothing else.
int main() {
    return 0;
}

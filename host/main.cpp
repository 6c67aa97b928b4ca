// kadref-host: loads the reference-book module and drives its windows.
#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("Kadref host: the platform is being built; no books to show yet.");
    return 0;
}

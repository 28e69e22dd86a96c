#include "ExfTool.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> argumentos(argv + 1, argv + argc);
    return EjecutaExf(argumentos, std::cin, std::cout, std::cerr);
}

// kiv_kivdb SCHEMA OUTPUT: builds a database of the system from a schema
// file and its tables' text sources (see dbbuilder.h). The build runs it
// for the sample atlas's search database.

#include "dbbuilder.h"

#include <iostream>
#include <stdexcept>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kiv_kivdb SCHEMA OUTPUT\n";
        return 2;
    }
    try {
        BuildDatabase(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "kiv_kivdb: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

/*
 * Program entry point: passes the command line to the application runner and returns its exit
 * code.
 */
#include "app/frame/appmain.h"

int main(int argc, char** argv) {
    return qv::runApplication(argc, argv);
}

"never run: the program is given a file that does not exist";

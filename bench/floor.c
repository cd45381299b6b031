/* The start-up floor: a statically linked program that does nothing. No
   checker can start faster than this, so their times are quoted against it. */
int main(void) { return 0; }

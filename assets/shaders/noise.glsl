float Hash(vec2 cell) {
    vec2 p = fract(cell * vec2(0.3183099, 0.3678794) + vec2(0.71, 0.113)) * 47.0;
    return fract(p.x * p.y * (p.x + p.y) * 0.0371);
}

// Smooth, in 0..1, with features about one unit wide.
float Noise(vec2 place) {
    vec2 cell = floor(place);
    vec2 t = place - cell;
    t = t * t * (3.0 - 2.0 * t);
    return mix(mix(Hash(cell), Hash(cell + vec2(1.0, 0.0)), t.x),
               mix(Hash(cell + vec2(0.0, 1.0)), Hash(cell + 1.0), t.x), t.y);
}

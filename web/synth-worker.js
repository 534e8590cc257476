// Makes the game's clips with the synthesiser's module and hands each to the
// page as it is made: the short effects first, the music loop last.
importScripts('rescue-tales-synth.js');

createSynth().then(synth => {
    const names = [];
    for (let i = 0; i < synth._rt_clip_count(); ++i) names.push(synth.UTF8ToString(synth._rt_clip_name(i)));
    const order = names.map((name, i) => ({ name, i })).sort((a, b) => (a.name === 'music_loop') - (b.name === 'music_loop'));
    for (const { name, i } of order) {
        const at = synth._rt_clip_make(i);
        const samples = synth.HEAP16.slice(at >> 1, (at >> 1) + synth._rt_clip_samples());
        postMessage({ name, rate: synth._rt_clip_rate(), channels: synth._rt_clip_channels(), samples }, [samples.buffer]);
    }
    close();
});
